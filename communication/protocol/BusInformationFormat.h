#pragma once

// The management block of one H1 device. The schema demands every element, though the DTM knows only four values. They
// are filled in this order: node address, device id, PD tag, node address again, link.
inline constexpr const wchar_t* kBusInformationFormat =
    LR"(
<UserDefinedBus>
 <ListOfH1NmaVfds xmlns="x-schema:FdtFFH1ManagementSchema.xml"
   xmlns:fdt="x-schema:FDTDataTypesSchema.xml"
   xmlns:fftypes="x-schema:FdtFFDataTypesSchema.xml" fftypes:listCount="1">
  <H1NmaVfd fftypes:nodeId="%u">
   <SMIB>
    <SmAgent>
     <fftypes:SmSupport smSupport=""/>
     <T1 t1=""/>
     <T2 t2=""/>
     <T3 t3=""/>
    </SmAgent>
    <SyncAndScheduling>
     <fftypes:CurrentTime timeValue="00"/>
     <LocalTimeDiff localTimeDiff="0"/>
     <ApplicationClockSyncInterval applicationClockSyncInterval="0" fdt:writeAccess="0"/>
     <TimeLastReceived timeLastReceived="00"/>
     <PrimaryApplicationTimePublisher primaryApplicationTimePublisher="0" fdt:writeAccess="0"/>
     <TimePublisherAddress timePublisherAddress="0"/>
     <fftypes:MacrocycleDuration macroCycleDuration="0" fdt:writeAccess="0"/>
    </SyncAndScheduling>
    <AddressAssignment>
     <fftypes:DeviceId devID="%s"/>
     <fftypes:PdTag fdt:tag="%s"/>
     <fftypes:OperationalPowerup operationalPowerup="1" fdt:writeAccess="0"/>
    </AddressAssignment>
    <VfdList fftypes:listCount="1">
     <VfdRefEntry>
      <fftypes:VfdRef vfdRef="0"/>
      <fftypes:VfdTag vfdTag="" fdt:writeAccess="0"/>
     </VfdRefEntry>
    </VfdList>
    <FbSchedule>
     <Version fftypes:versionNumber="00" fdt:writeAccess="0"/>
     <ListOfFbStartEntries fftypes:listCount="1">
      <FbStartEntry>
       <StartTimeOffset startTimeOffset="0" fdt:writeAccess="1"/>
       <FbObjectIndex fdt:index="0" fdt:writeAccess="0"/>
       <fftypes:VfdRef vfdRef="0"/>
      </FbStartEntry>
     </ListOfFbStartEntries>
    </FbSchedule>
   </SMIB>
   <NMIB>
    <StackMgmt>
     <StackCapabilities>
      <FasArTypesAndRolesSupported fasArTypesAndRolesSupported="0"/>
      <MaxDlsapAddressesSupported maxDlsapAddressesSupported="0"/>
      <MaxDlcepAddressesSupported maxDlcepAddressesSupported="0"/>
      <DlcepDeliveryFeaturesSupported dlcepDeliveryFeaturesSupported="0"/>
      <VersionOfNmSpecSupported fftypes:versionNumber="00"/>
      <AgentFunctionsSupported agentFunctionsSupported="0"/>
      <FmsFeaturesSupported fftypes:fmsFeaturesSupported="00"/>
     </StackCapabilities>
    </StackMgmt>
    <VcrList>
     <ListControl listControl="0"/>
     <ListCharacteristics>
      <Version fftypes:versionNumber="00"/>
      <MaxEntries maxEntries="0"/>
      <NumPermanentEntries numPermanentEntries="0"/>
      <NumCurrentlyConfigured numCurrentlyConfigured="0"/>
      <FirstUnconfiguredEntry firstUnconfiguredEntry="0"/>
      <DynamicsSupportedFlag dynamicsSupportedFlag="0"/>
      <StatisticsSupported statisticsSupported="0"/>
      <NumOfStatisticsEntries numOfStatisticsEntries="0"/>
     </ListCharacteristics>
     <ListOfVcrStaticEntries fftypes:listCount="1">
      <VcrStaticEntry>
       <FasArTypeAndRole fasArTypeAndRole="0"/>
       <FasDllLocalAddr fasDllLocalAddr="0"/>
       <FasDllConfiguredRemoteAddr fasDllConfiguredRemoteAddr="0"/>
       <FasDllSDAP fasDllSDAP="0"/>
       <FasDllMaxConfirmDelayOnConnect fasDllMaxConfirmDelayOnConnect="0"/>
       <FasDllMaxConfirmDelayOnData fasDllMaxConfirmDelayOnData="0"/>
       <FasDllMaxDlsduSize fasDllMaxDlsduSize="0"/>
       <FasDllResidualActivitySupported fasDllResidualActivitySupported="0"/>
       <FasDllTimelinessClass fasDllTimelinessClass="0"/>
       <FasDllPublisherTimeWindowSize fasDllPublisherTimeWindowSize="0"/>
       <FasDllPublisherSynchronizingDlcep fasDllPublisherSynchronizingDlcep="0"/>
       <FasDllSubscriberTimeWindowSize fasDllSubscriberTimeWindowSize="0"/>
       <FasDllSubscriberSynchronizingDlcep fasDllSubscriberSynchronizingDlcep="0"/>
       <FmsVfdId fmsVfdId="0"/>
       <FmsMaxOutstandingServicesCalling fmsMaxOutstandingServicesCalling="0"/>
       <FmsMaxOutstandingServicesCalled fmsMaxOutstandingServicesCalled="0"/>
       <FmsFeaturesSupported fftypes:fmsFeaturesSupported="00"/>
      </VcrStaticEntry>
     </ListOfVcrStaticEntries>
    </VcrList>
    <DlmeBasic>
     <DlmeBasicCharacteristics>
      <Version fftypes:versionNumber="00"/>
      <BasicStatisticsSupportedFlag basicStatisticsSupportedFlag="0"/>
      <DlOperatFunctionalClass dlOperatFunctionalClass="0"/>
      <DlDeviceConformance dlDeviceConformance="0"/>
     </DlmeBasicCharacteristics>
     <DlmeBasicInfo>
      <SlotTime slotTime="0"/>
      <PerDlpduPhlOverhead perDlpduPhlOverhead="0"/>
      <MaxResponseDelay maxResponseDelay="0"/>
      <ThisNode thisNode="%u"/>
      <ThisLink thisLink="%u"/>
      <MinInterPduDelay minInterPduDelay="0"/>
      <TimeSyncClass timeSyncClass="0"/>
      <PreambleExtension preambleExtension="0"/>
      <PostTransGapExtension postTransGapExtension="0"/>
      <MaxInterChanSignalSkew maxInterChanSignalSkew="0"/>
     </DlmeBasicInfo>
    </DlmeBasic>
    <DlmeLinkMaster>
     <DlmeLinkMasterCapabilities dlmeLinkMasterCapabilities="0"/>
     <PrimaryLinkMasterFlag primaryLinkMasterFlag="0"/>
     <LiveListStatusArray liveListStatusArray=""/>
     <MaxTokenHoldTime maxTokenHoldTime=""/>
     <BootOperatFunctionalClass bootOperatFunctionalClass="0"/>
     <DlmeLinkMasterInfo>
      <MaxSchedulingOverhead maxSchedulingOverhead="0"/>
      <DefMinTokenDelegTime defMinTokenDelegTime="0"/>
      <DefTokenHoldTime defTokenHoldTime="0"/>
      <TargetTokenRotTime targetTokenRotTime="0"/>
      <LinkMaintTokHoldTime linkMaintTokHoldTime="0"/>
      <TimeDistributionPeriod timeDistributionPeriod="0"/>
      <MaximumInactivityToClaimLasDelay maximumInactivityToClaimLasDelay="0"/>
      <LasDatabaseStatusSpduDistributionPeriod lasDatabaseStatusSpduDistributionPeriod="0"/>
     </DlmeLinkMasterInfo>
     <DlmeCurrentLinkSettings>
      <DlmeLinkSettings>
       <SlotTime slotTime="0"/>
       <PerDlpduPhlOverhead perDlpduPhlOverhead="0"/>
       <MaxResponseDelay maxResponseDelay="0"/>
       <FirstUnpolledNodeId firstUnpolledNodeId="0"/>
       <ThisLink thisLink="0"/>
       <MinInterPduDelay minInterPduDelay="0"/>
       <NumConsecUnpolledNodeId numConsecUnpolledNodeId="0"/>
       <PreambleExtension preambleExtension="0"/>
       <PostTransGapExtension postTransGapExtension="0"/>
       <MaxInterChanSignalSkew maxInterChanSignalSkew="0"/>
       <TimeSyncClass timeSyncClass="0"/>
      </DlmeLinkSettings>
     </DlmeCurrentLinkSettings>
     <DlmeConfiguredLinkSettings>
      <DlmeLinkSettings>
       <SlotTime slotTime="0"/>
       <PerDlpduPhlOverhead perDlpduPhlOverhead="0"/>
       <MaxResponseDelay maxResponseDelay="0"/>
       <FirstUnpolledNodeId firstUnpolledNodeId="0"/>
       <ThisLink thisLink="0"/>
       <MinInterPduDelay minInterPduDelay="0"/>
       <NumConsecUnpolledNodeId numConsecUnpolledNodeId="0"/>
       <PreambleExtension preambleExtension="0"/>
       <PostTransGapExtension postTransGapExtension="0"/>
       <MaxInterChanSignalSkew maxInterChanSignalSkew="0"/>
       <TimeSyncClass timeSyncClass="0"/>
      </DlmeLinkSettings>
     </DlmeConfiguredLinkSettings>
    </DlmeLinkMaster>
    <LinkScheduleList>
     <LinkScheduleActivation fftypes:scheduleActivation="0"/>
     <LinkScheduleListCharacteristics>
      <NumOfSchedules numOfSchedules="0"/>
      <NumOfSubSchedulesPerSchedule numOfSubSchedulesPerSchedule="0"/>
      <ActiveScheduleVersion fftypes:versionNumber="00"/>
      <ActiveScheduleOdIndex fdt:index="0"/>
      <ActiveScheduleStartingTime activeScheduleStartingTime="00"/>
     </LinkScheduleListCharacteristics>
     <ListOfScheduleDescriptors fftypes:listCount="0">
      <ScheduleDescriptor>
       <Version fftypes:versionNumber="00"/>
       <fftypes:MacrocycleDuration macroCycleDuration="0"/>
       <TimeResolution timeResolution="0"/>
      </ScheduleDescriptor>
      <ScheduleDescriptor>
       <Version fftypes:versionNumber="00"/>
       <fftypes:MacrocycleDuration macroCycleDuration="0"/>
       <TimeResolution timeResolution="0"/>
      </ScheduleDescriptor>
     </ListOfScheduleDescriptors>
     <ListOfScheduleDomains fftypes:listCount="0">
      <ScheduleDomain fftypes:domain="00"/>
      <ScheduleDomain fftypes:domain="00"/>
     </ListOfScheduleDomains>
    </LinkScheduleList>
    <DlmeBridge/>
    <PlmeBasic>
     <ChannelStates channelStates="00"/>
     <PlmeBasicCharacteristics>
      <ChannelStatisticsSupported channelStatisticsSupported="0"/>
      <MediumAndDataRatesSupported mediumAndDataRatesSupported="00"/>
      <IecVersion fftypes:versionNumber="00"/>
      <NumOfChannels numOfChannels="0"/>
      <PowerMode powerMode="0"/>
     </PlmeBasicCharacteristics>
     <PlmeBasicInfo>
      <InterfaceMode interfaceMode="0"/>
      <LoopBackMode loopBackMode="0"/>
      <XmitEnabled xmitEnabled="0"/>
      <RcvEnabled rcvEnabled="0"/>
      <PreferredReceiveChannel preferredReceiveChannel="0"/>
      <MediaTypeSelected mediaTypeSelected="0"/>
      <ReceiveSelect receiveSelect="0"/>
     </PlmeBasicInfo>
    </PlmeBasic>
   </NMIB>
  </H1NmaVfd>
 </ListOfH1NmaVfds>
</UserDefinedBus>
)";
